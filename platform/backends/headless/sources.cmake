list(APPEND ORRERY_PLATFORM_SOURCES backends/headless/stub.cpp)
