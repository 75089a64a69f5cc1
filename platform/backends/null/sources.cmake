# The null back end: nothing shown, no keys; for the tools that read files
# through the run-time.
orrery_backend(orrery_null_backend)
target_sources(orrery_null_backend PRIVATE backends/null/null_backend.cpp)
