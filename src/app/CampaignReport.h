#pragma once
// What a campaign run prints: one line per level attempt and per purchase on standard output,
// and the same as JSON lines in a report file when one is asked for (for the balance script).
//
// The printed lines keep one format:
//     level 5 'Graveyard' area level 1 attempt 1: Victory in 84.52 s, 3 stars, silver +40 (120),
//         health 71/100, allies lost 0, weapon Rifle
//     shop: bought Minigun for 600 silver (40 left)
//     campaign: Reached after 7 levels and 9 attempts, 812.40 s of game, loop 0 -> 1, ...
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/CampaignRun.h"

namespace game {

class CampaignReport {
public:
    // `file` empty: no report file. Throws std::runtime_error when it cannot be created.
    CampaignReport(std::FILE* out, const std::string& file, std::uint64_t seed);

    void Attempt(const CampaignAttempt& a);
    void Shopping(const CampaignShopping& s);
    void Summary(const CampaignResult& r);

    static std::string AttemptLine(const CampaignAttempt& a);
    static std::string ShoppingLine(const CampaignShopping& s);
    static std::string SummaryLine(const CampaignResult& r, std::uint64_t seed);

private:
    void Write(const std::string& jsonLine);

    std::FILE* _out;
    std::ofstream _file;
    bool _toFile = false;
    std::uint64_t _seed;
};

}  // namespace game
