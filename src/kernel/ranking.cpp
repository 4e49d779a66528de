/*
 * Builds a ranking query with its check number and limits how often it is opened.
 * CurrentRankingKeyWord mixes the set or default key with the project's and kernel's hashes.
 * RankingCheck folds the "name=value" entries with that word into 16 bits. OpenBrowser adds the
 * check as "ID=", turns away non-web addresses and openings over the rate, and on success hands
 * the address to the opener and clears the parameters.
 */
#include "kernel/ranking.h"

#include <algorithm>
#include <cstdlib>

#include "kernel/kernel.h"
#include "platform/clock.h"
#include "platform/text_encoding.h"
#include "resources/project_manager.h"
#include "resources/settings.h"
#include "tools/report/messages.h"
#include "tools/report/system_log.h"

namespace vorda {

// The kernel hash is rotated by 16 bits before the xor: 0x12345678 enters as 0x56781234.
uint32_t RankingKeyWord(uint32_t key, uint32_t projectHash, uint32_t kernelHash) {
  return key ^ projectHash ^ ((kernelHash << 16) | (kernelHash >> 16));
}

// Each entry is hashed on its own and the sums are xored, so the entries' order does not change
// the check. Bytes at even positions are weighted by the word's low half, odd ones by its high
// half, times their position plus one.
uint16_t RankingCheck(const std::vector<std::string>& entries, uint32_t keyWord) {
  const uint32_t halves[2] = {keyWord & 0xFFFFu, keyWord >> 16};
  uint16_t check = 0;
  for (const std::string& entry : entries) {
    uint32_t sum = 0;
    for (size_t i = 0; i < entry.size(); ++i) {
      uint32_t byte = static_cast<unsigned char>(entry[i]);
      sum = (sum + byte * static_cast<uint32_t>(i + 1) * halves[i % 2]) & 0xFFFFu;
      sum = (sum * kRankingMultiplier) & 0xFFFFu;
    }
    check ^= static_cast<uint16_t>(sum);
  }
  return check;
}

void RankingState::SetParam(const std::string& name, const std::string& value) {
  // Matching "name=" and not just "name" keeps "a" from finding the entry "ab=1".
  const std::string prefix = name + "=";
  auto entry = std::find_if(params_.begin(), params_.end(),
                            [&](const std::string& e) { return e.compare(0, prefix.size(), prefix) == 0; });
  if (value.empty()) {
    if (entry != params_.end()) params_.erase(entry);
  } else if (entry != params_.end()) {
    *entry = prefix + value;
  } else {
    params_.push_back(prefix + value);
  }
}

double RankingState::NowMs() const { return clock_ ? clock_->NowMs() : CurrentClock().NowMs(); }

bool RankingState::OpenBrowser(const std::string& address, uint32_t keyWord) {
  std::string text = address + "?";
  for (const std::string& entry : params_) text += entry + "&";
  // The check covers the parameters only, not the address.
  text += "ID=" + std::to_string(RankingCheck(params_, keyWord));
  // Only web addresses: anything else (a file, a program) is not opened.
  if (text.rfind("http://", 0) != 0 && text.rfind("https://", 0) != 0) {
    tools::ReportError(tools::Translate("URL must start with http://"), nullptr, true);
    return false;
  }
  // The count comes back whole after a pause of more than ten seconds for
  // every opening used.
  double now = NowMs();
  // Example: after four openings `used` is 4, so the count refills only once at least 50 s have
  // passed since the last opening (5 whole tens > 4).
  int used = kRankingOpeningsPerMinute - tokens_;
  auto elapsedTens = static_cast<long long>((now - lastOpeningMs_) / 10000.0);
  if (elapsedTens > used) tokens_ = kRankingOpeningsPerMinute;
  if (tokens_ <= 0) {
    tools::ReportError(tools::Translate("Web Browser cannot be opened more than 6 times/min."), nullptr, true);
    return false;
  }
  --tokens_;
  lastOpeningMs_ = now;
  if (!opener_) opener_ = device::MakeSystemUrlOpener();
  opener_->Open(platform::SjisToUtf8(text));
  params_.clear();
  return true;
}

uint32_t CurrentRankingKeyWord() {
  uint32_t key = kDefaultRankingKey;
  std::string setting = GetSetting("rankingKey");
  if (!setting.empty()) {
    char* end = nullptr;
    // Base 0 reads decimal, "0x" hexadecimal and a leading 0 as octal; trailing characters or
    // values over 32 bits keep the default key.
    unsigned long long value = std::strtoull(setting.c_str(), &end, 0);
    if (end && *end == '\0' && value <= 0xFFFFFFFFull)
      key = static_cast<uint32_t>(value);
    else
      tools::ReportError("rankingKey=" + setting + tools::Translate(": not a 32-bit number; the default key is used."),
                         nullptr, false);
  }
  return RankingKeyWord(key, TPrjManager::Instance().ProjectHash(), ActiveKernel().startup.kernelHash);
}

}  // namespace vorda
