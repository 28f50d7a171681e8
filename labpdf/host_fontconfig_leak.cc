// Linked into each binary that loads labpdf's font (the program and its tests). Read only
// by the leak checker of a sanitizer build: fontconfig 2.14 leaves a few bytes of
// its own configuration unfreed when it loads it, which is no leak of this program.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer looks for these names
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
