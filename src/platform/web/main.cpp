// The entry of the web page's program: runs the editor on the page's
// console. The page starts it once its script is ready; when the session
// has ended the page shows the closing screen.
#include "colorset/color_codec.h"
#include "colorset/color_set.h"
#include "console/backend.h"
#include "interaction/startup.h"
#include "os/web/web_files.h"
#include "platform/web/web_backend.h"

int main() {
  web_files::UseColourFileTest({kColorFileSize, [](const std::uint8_t* bytes, std::size_t count) {
                                  ColorSet scratch;
                                  return DecodeColorFile(bytes, count, scratch);
                                }});
  static WebPageBackend page;
  InstallConsoleBackend(&page);
  const int status = huecrafterium::RunGuarded([] {});
  InstallConsoleBackend(nullptr);
  return status;
}
