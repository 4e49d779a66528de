// Ranking on the net: a game sends a score to a ranking web page by opening
// "address?name=value&...&ID=check" in the player's browser. The query's
// parameters are collected first; the check number lets the ranking server
// see that the query came from this game and was not edited by hand
// (docs/ranking.md gives the server's side). At most six addresses open in
// a minute: six openings in a row are allowed, and the count comes back
// whole after a pause of more than ten seconds per opening used.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/url_opener.h"

namespace vorda {

class Clock;

// The key a game's check numbers are made with when the setting
// "rankingKey" (decimal, or hexadecimal after "0x") does not give another.
inline constexpr uint32_t kDefaultRankingKey = 0x5A3C96E1u;
// What each step of the check multiplies by (modulo 2^16).
inline constexpr uint16_t kRankingMultiplier = 0x9E37u;
inline constexpr int kRankingOpeningsPerMinute = 6;

// The 32-bit key word of a game: the key, the project's hash and the
// kernel's hash with its halves swapped, combined by exclusive or.
uint32_t RankingKeyWord(uint32_t key, uint32_t projectHash, uint32_t kernelHash);
// The 16-bit check number of the entries ("name=value") with the key word.
uint16_t RankingCheck(const std::vector<std::string>& entries, uint32_t keyWord);

// The ranking's state: one for the program (the kernel holds it).
class RankingState {
 public:
  // Sets a parameter (in its place when it is there, else at the end); an
  // empty value removes it.
  void SetParam(const std::string& name, const std::string& value);
  void ClearParams() { params_.clear(); }
  const std::vector<std::string>& Params() const { return params_; }

  // Opens address + "?" + each entry + "&" + "ID=" + check with the opener,
  // when the address is a web address and the rate allows; otherwise shows
  // why and keeps the parameters. Answers whether it opened.
  bool OpenBrowser(const std::string& address, uint32_t keyWord);

  // What opens the address; made on first use when none was given (the
  // system's browser, or the log in a run without a display).
  void SetOpener(std::unique_ptr<device::UrlOpener> opener) { opener_ = std::move(opener); }
  bool HasOpener() const { return opener_ != nullptr; }
  // The clock the rate is measured on; nullptr: the kernel's current clock.
  void SetClock(Clock* clock) { clock_ = clock; }

 private:
  double NowMs() const;

  std::vector<std::string> params_;  // "name=value", in the order first set
  int tokens_ = kRankingOpeningsPerMinute;
  double lastOpeningMs_ = 0;  // the first opening counts from the clock's start
  std::unique_ptr<device::UrlOpener> opener_;
  Clock* clock_ = nullptr;
};

// The key word of the running game: the "rankingKey" setting (or the
// default key), the open project's hash and the kernel's hash.
uint32_t CurrentRankingKeyWord();

}  // namespace vorda
