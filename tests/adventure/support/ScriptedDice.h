#pragma once
// Dice that give the draws a test scripts, in order, and fail the test on a draw that was not
// scripted or that falls outside the range the code asked for.
#include <gtest/gtest.h>

#include <deque>
#include <variant>

#include "adventure/BattleRules.h"

class ScriptedDice : public BattleDice {
 public:
  ScriptedDice& Ints(std::initializer_list<int> values) {
    for (int v : values) draws_.emplace_back(v);
    return *this;
  }
  ScriptedDice& Reals(std::initializer_list<float> values) {
    for (float v : values) draws_.emplace_back(v);
    return *this;
  }
  int Int(int lo, int hi) override {
    ++drawn;
    if (draws_.empty() || !std::holds_alternative<int>(draws_.front())) {
      ADD_FAILURE() << "unscripted integer draw " << lo << ".." << hi;
      return lo;
    }
    int v = std::get<int>(draws_.front());
    draws_.pop_front();
    EXPECT_TRUE(lo <= v && v <= hi) << v << " outside " << lo << ".." << hi;
    return v;
  }
  float Real(float lo, float hi) override {
    ++drawn;
    if (draws_.empty() || !std::holds_alternative<float>(draws_.front())) {
      ADD_FAILURE() << "unscripted real draw " << lo << ".." << hi;
      return lo;
    }
    float v = std::get<float>(draws_.front());
    draws_.pop_front();
    EXPECT_TRUE(lo <= v && v <= hi) << v << " outside " << lo << ".." << hi;
    return v;
  }
  bool Empty() const { return draws_.empty(); }
  int drawn = 0;

 private:
  std::deque<std::variant<int, float>> draws_;
};
