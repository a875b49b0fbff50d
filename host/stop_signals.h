#pragma once
// The signals that end the process from outside. Their handlers only note the
// signal and wake the key wait; the program unwinds to main as host::StopSignal,
// which rescues the unsaved changes and gives the terminal back. Any call that
// can hang (a key wait, a disk or printer write that makes no progress) looks
// at the note, so that a stop is honoured at once.

namespace host {

// SIGPIPE and SIGXFSZ raised by a failing write are ignored, so that the write
// returns its error (EPIPE, EFBIG) and is reported like any other. For the
// whole process, from the start: also before the terminal is taken over.
void ignoreWriteSignals();

// Installs the handlers of every signal that would end the process (all but
// those that stop, continue or resize it, and the crash signals, which the
// terminal handles). A SIGPIPE or SIGXFSZ sent from outside is a stop too.
void catchStopSignals();
// Back to the default action (SIGPIPE and SIGXFSZ: ignored) and no note.
void releaseStopSignals();

// The first stop signal that arrived, or 0.
int pendingStopSignal();
// A stop signal arrived and the program has not taken it up yet: an
// interrupted call is not taken again, a loop that waits gives up.
bool stopCutsCallsShort();
// Throws host::StopSignal when stopCutsCallsShort().
void throwIfStopped();
// The program ends the way the stop asks, writing the rescue first: from now
// on calls are taken again when interrupted, but none may wait long. A timer
// interrupts a call that blocks, every tenth of a second, until the end.
void takeUpStop();
// A stop was taken up: the calls of the rescue wait only a little.
bool rescuingAfterStop();
// The rescue is written: the timer of takeUpStop ends, so that nothing
// interrupts the terminal being given back.
void rescueAfterStopDone();

// The file descriptor a handler writes one byte to, waking the key wait (-1:
// none). Async-signal-safe to use from a handler through wakeKeyWait.
void setWakeDescriptor(int fd);
void wakeKeyWait();

}  // namespace host
