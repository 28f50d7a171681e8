// Clang's thread-safety analysis (-Wthread-safety): which lock guards what, and which
// functions take, give back or need it, checked as the code compiles. Empty under other
// compilers, which have no such analysis.
#pragma once

#if defined(__clang__)
#define LABELS_THREAD_ANNOTATION(attribute) __attribute__((attribute))
#else
#define LABELS_THREAD_ANNOTATION(attribute)
#endif

#define CAPABILITY(name) LABELS_THREAD_ANNOTATION(capability(name))
#define SCOPED_CAPABILITY LABELS_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(lock) LABELS_THREAD_ANNOTATION(guarded_by(lock))
#define REQUIRES(...) LABELS_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define ACQUIRE(...) LABELS_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) LABELS_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define NO_THREAD_SAFETY_ANALYSIS LABELS_THREAD_ANNOTATION(no_thread_safety_analysis)
