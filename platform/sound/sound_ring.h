// A fixed ring of items between one producer (the program's thread) and one
// consumer (the audio callback): neither side ever waits for the other or
// allocates once the ring is made.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

namespace orrery {

template <typename T>
class SoundRing {
 public:
  // capacity: a power of two.
  explicit SoundRing(std::size_t capacity) : slots_(capacity), mask_(capacity - 1) {}

  // Producer: false when full.
  bool push(const T& item) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == slots_.size()) return false;
    slots_[tail & mask_] = item;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer: the item at the front, or null when empty.
  const T* front() const {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return nullptr;
    return &slots_[head & mask_];
  }
  // Consumer: the item after the front, or null.
  const T* second() const {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (tail_.load(std::memory_order_acquire) - head < 2) return nullptr;
    return &slots_[(head + 1) & mask_];
  }
  void pop() { head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

  // Consumer, or anyone while the consumer is held off: empties the ring.
  void clear() { head_.store(tail_.load(std::memory_order_acquire), std::memory_order_release); }

 private:
  std::vector<T> slots_;
  std::size_t mask_;
  std::atomic<std::size_t> head_{0};  // the next item to take
  std::atomic<std::size_t> tail_{0};  // where the next item goes
};

}  // namespace orrery
