// The loopback test servers run inside cpp-httplib's shared library, which is not built with
// ThreadSanitizer: races reported from its own worker threads are its business, not ours.
// Everything of ours (the clients, their threads, the test handlers) stays checked.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions() {
    return "race:libcpp-httplib.so.0.11\n";
}
#endif
