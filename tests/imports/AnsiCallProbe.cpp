// A product object that calls the ANSI form of a call the run-time may make itself: the import check
// must refuse it, or it could not catch the product doing the same.
#include <windows.h>

HMODULE AnsiCallProbe() { return GetModuleHandleA("kernel32.dll"); }
