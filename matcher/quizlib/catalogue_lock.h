// The catalogue held for one change: a lock on its folder, so that two
// commands that each read the catalogue, change it and rename a new one over
// it take turns instead of one undoing the other's change.
#pragma once

#include <string>

namespace quizlib {

// The catalogue's folder is locked rather than the catalogue itself: the
// change replaces the catalogue's file, so a lock on the old one would not
// hold back a command that opens the new one.
class CatalogueLock {
 public:
  // Waits for the lock; throws std::runtime_error naming the folder and the
  // cause when it cannot be taken.
  explicit CatalogueLock(const std::string& catalogue_path);
  ~CatalogueLock();
  CatalogueLock(const CatalogueLock&) = delete;
  CatalogueLock& operator=(const CatalogueLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace quizlib
