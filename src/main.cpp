#include "interaction/startup.h"

int main() { return huecrafterium::main(); }
