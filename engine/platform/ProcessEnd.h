#pragma once
// Ending a headless tool's process once its work is written: a match's thousands of objects
// need not be taken apart one by one when the system reclaims the memory at once.

namespace eng {

/// Flushes the C streams and the log, then ends the process with `status` without running
/// destructors. Only for a process whose results are all written (nothing saves at teardown).
[[noreturn]] void EndProcessNow(int status);

}  // namespace eng
