// The process entry of the Windows console program.
#include <cstdio>

#include "interaction/startup.h"

int main() {
  std::fprintf(stderr, "huecrafterium: the Windows console back end is not built yet\n");
  return huecrafterium::kExitCannotStart;
}
