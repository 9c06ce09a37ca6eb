#pragma once

// Unwinds a worker whose owner has asked it to leave; the top of the thread catches it. It is no std::exception, so
// that error handlers on the way up let it pass.
class ThreadMustExitException {};
