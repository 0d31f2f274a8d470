/*
 * Holds the single State; a reset assigns over it, so references from state() stay valid.
 */
#include "common/state.h"

namespace snug {

namespace {
State the_state;
}

State& state() { return the_state; }

void reset_state() { the_state = State{}; }

}  // namespace snug
