#pragma once
// Time for waits that keep the window responsive.

// Milliseconds since an arbitrary start, never going backwards (wraps like the
// Windows tick count; compare with unsigned subtraction).
unsigned TickCount();

// Lets the application handle what is pending, or waits for the next event
// for at most `maxWaitMs`: one round of a wait loop that keeps the windows
// responsive without spinning the processor.
void ProcessMessagesOnce(int maxWaitMs = 2);
