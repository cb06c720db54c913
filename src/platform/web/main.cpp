// The entry of the web page's program: runs the editor on the page's
// console. The page starts it once its script is ready; when the session
// has ended the page shows the closing screen.
#include "console/backend.h"
#include "interaction/startup.h"
#include "platform/web/web_backend.h"

int main() {
  static WebPageBackend page;
  InstallConsoleBackend(&page);
  const int status = huecrafterium::RunGuarded([] {});
  InstallConsoleBackend(nullptr);
  return status;
}
