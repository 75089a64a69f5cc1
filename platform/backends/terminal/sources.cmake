list(APPEND ORRERY_PLATFORM_SOURCES backends/terminal/stub.cpp)
