// The menu as the benchmarks install it beside the program they time: a program's exec of
// "labels" at its end lands here and the run ends at once. The next program's own start is
// no part of the run before it, so on x86-64 Linux this is a bare process that only makes
// the exit system call: no C library, no dynamic linking, nothing to map but one page.
#ifdef MENU_STAND_IN_BARE
extern "C" [[noreturn]] void _start() {
  asm volatile("mov $60, %eax\n\txor %edi, %edi\n\tsyscall");  // exit(0)
  __builtin_unreachable();
}
#else
int main() { return 0; }
#endif
