// Debian's httplib is a prebuilt library without thread-sanitizer instrumentation: the
// sanitizer sees its memcpy and memcmp calls but not the atomic fast path of its function-local
// statics (the request-line regexes), and reports their first use from a second worker thread
// as a race. Reports from inside that library are dropped; our own code stays checked.
// glibc's time-zone state is guarded by a lock of its own that the sanitizer cannot see, so the
// server's clock and the client's unpacking (libzip's file times) race only in its eyes.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libcpp-httplib.so\n"
         "race:tzset_internal\n";
}
