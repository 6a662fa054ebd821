#pragma once
// The pause before the next try of a request the game cannot go on without (the version check,
// the names, the language): 1 s, then twice the last pause, at most 30 s, so a server that is
// down is asked again and again without being hammered.
class RetryDelay {
 public:
  static constexpr double kFirstSeconds = 1;
  static constexpr double kMaxSeconds = 30;

  // The pause before the next try, in seconds: 1, 2, 4, 8, 16, 30, 30, ...
  double Next();
  // After a success: the next failure waits 1 s again.
  void Reset() { next_ = kFirstSeconds; }

 private:
  double next_ = kFirstSeconds;
};
