#pragma once
// A radio is hardware: it never waits for a processor. The simulator asks for the highest
// scheduling priority the machine grants, so that a busy machine does not make it late.

namespace radiocps::sim {

// Tries real-time scheduling, then the highest nice level, and keeps whatever it got; quietly
// stays at normal priority when neither is allowed. Returns a word for what it got.
const char* RaisePriority();

}  // namespace radiocps::sim
