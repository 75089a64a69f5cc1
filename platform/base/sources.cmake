# The pieces every layer above uses: settings, numbers, visible text and
# words, code page 437 and the keyboard layout, the disk and executable
# folders, and the loader of the modules.
target_sources(orrery_platform PRIVATE
  base/codepage437.cpp
  base/disk_folder.cpp
  base/executable_folder.cpp
  base/failure.cpp
  base/keyboard_layout.cpp
  base/loadable_module.cpp
  base/module_file_check.cpp
  base/numbers.cpp
  base/settings.cpp
  base/visible_text.cpp
  base/words.cpp)
