#pragma once

// Reading the system's font configuration takes longer than anything else before the first frame, and Qt would do it
// when the first font is registered. Begun early, it runs on a thread of its own while the program makes its objects
// that need no fonts; InstallLook waits for it. Further calls, and a wait without a beginning, do nothing.
void BeginReadingFontConfiguration();
void FinishReadingFontConfiguration();
