list(APPEND ORRERY_PLATFORM_SOURCES backends/null/null_backend.cpp)
