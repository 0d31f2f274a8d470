#include "lifecycle/main_program.h"

namespace snug::lifecycle {

int program_main(int, char**) { return 0; }

}  // namespace snug::lifecycle
