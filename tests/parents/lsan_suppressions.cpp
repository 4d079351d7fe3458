// Fontconfig keeps a small cache block past FcFini; it is the library's, not ours, and it
// would fail every run under the leak checker that renders a label.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
