#include "interaction/startup.h"

namespace huecrafterium {
int main() { return kExitOk; }
}  // namespace huecrafterium
