/*
 * Reports a campaign's attempts, shop actions and final result twice over: as a readable line on a
 * given stream and, when a file name was given, as one JSON object per line in that file. Each
 * event is printed and flushed first, then built as JSON and passed to Write, which drops it when
 * there is no file.
 */
#include "app/CampaignReport.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace game {

namespace {

// Two decimals, as printed, so that the file and the line agree.
double Rounded(double x) {
    // 12.3456 becomes 1234.56, rounds to 1235 and comes back as 12.35.
    return std::round(x * 100) / 100;
}

int Victories(const CampaignResult& r) {
    return static_cast<int>(std::count_if(r.attempts.begin(), r.attempts.end(), [](const auto& a) {
        return a.outcome == AutoplayOutcome::Victory;
    }));
}

// Counts distinct level numbers: attempts on levels 1, 2, 2 and 3 give 3. Victories counts winning
// attempts instead, so a level won twice adds two there.
std::size_t Levels(const CampaignResult& r) {
    std::set<int> levels;
    for (const CampaignAttempt& a : r.attempts) levels.insert(a.level);
    return levels.size();
}

const char* KindName(CampaignShopping::Kind kind) {
    return kind == CampaignShopping::Kind::Bought ? "Bought" : "Equipped";
}

}  // namespace

// The stream is only stored, so it must stay open as long as events are reported. An existing file
// of that name is emptied, and one that cannot be opened throws here, before any event is
// reported.
CampaignReport::CampaignReport(std::FILE* out, const std::string& file, std::uint64_t seed)
    : _out(out), _seed(seed) {
    if (file.empty()) return;
    _file.open(file, std::ios::out | std::ios::trunc);
    if (!_file) throw std::runtime_error("cannot create the campaign report " + file);
    _toFile = true;
}

std::string CampaignReport::AttemptLine(const CampaignAttempt& a) {
    // The plus in the silver format forces a sign, so a gain of 120 to a total of 450 reads
    // "silver +120 (450)".
    return fmt::format(
        "level {} '{}' area level {} attempt {}: {} in {:.2f} s, {} stars, silver {:+d} ({}), "
        "health {:.0f}/{:.0f}, allies lost {}, weapon {}",
        a.level, a.name, a.areaLevel, a.attempt, OutcomeName(a.outcome), a.seconds, a.stars,
        a.silver, a.silverTotal, a.health, a.maxHealth, a.alliesLost, ToString(a.weapon));
}

std::string CampaignReport::ShoppingLine(const CampaignShopping& s) {
    if (s.kind == CampaignShopping::Kind::Bought)
        return fmt::format("shop: bought {} for {} silver ({} left)", ToString(s.weapon), s.price,
                           s.silverLeft);
    return fmt::format("shop: equipped {}", ToString(s.weapon));
}

std::string CampaignReport::SummaryLine(const CampaignResult& r, std::uint64_t seed) {
    std::string line = fmt::format(
        "campaign: {} after {} levels won of {} played in {} attempts, {:.2f} s of game, loop "
        "{} -> {}, silver {}, weapon {}, seed {}",
        CampaignEndName(r.end), Victories(r), Levels(r), r.attempts.size(), r.gameSeconds,
        r.loopAtStart, r.loopAtEnd, r.silver, ToString(r.weapon), seed);
    if (!r.message.empty()) line += ": " + r.message;
    return line;
}

// Flushing after each record keeps the finished ones in the file if the process ends abruptly
// later.
void CampaignReport::Write(const std::string& jsonLine) {
    if (!_toFile) return;
    _file << jsonLine << '\n';
    _file.flush();
}

void CampaignReport::Attempt(const CampaignAttempt& a) {
    std::fprintf(_out, "%s\n", AttemptLine(a).c_str());
    std::fflush(_out);
    // The ordered variant writes keys in the order they are assigned, where plain json would sort
    // them; moving an assignment moves its key in the file.
    nlohmann::ordered_json j;
    j["event"] = "attempt";
    j["seed"] = _seed;
    j["order"] = a.order;
    j["level"] = a.level;
    j["name"] = a.name;
    j["area_level"] = a.areaLevel;
    j["attempt"] = a.attempt;
    j["outcome"] = OutcomeName(a.outcome);
    j["seconds"] = Rounded(a.seconds);
    j["stars"] = a.stars;
    j["silver"] = a.silver;
    j["silver_total"] = a.silverTotal;
    // The text line shows whole health points, so 57.46 reads 57 there and 57.46 here.
    j["health"] = Rounded(a.health);
    j["max_health"] = Rounded(a.maxHealth);
    j["allies_lost"] = a.alliesLost;
    j["weapon"] = ToString(a.weapon);
    Write(j.dump());
}

void CampaignReport::Shopping(const CampaignShopping& s) {
    std::fprintf(_out, "%s\n", ShoppingLine(s).c_str());
    std::fflush(_out);
    nlohmann::ordered_json j;
    j["event"] = "shop";
    j["seed"] = _seed;
    j["action"] = KindName(s.kind);
    j["weapon"] = ToString(s.weapon);
    j["price"] = s.price;
    j["silver_left"] = s.silverLeft;
    Write(j.dump());
}

// The level and attempt counts are derived from the attempt list: level 1 lost, level 1 won, level
// 2 won gives 2 won, 2 played, 3 attempts.
void CampaignReport::Summary(const CampaignResult& r) {
    std::fprintf(_out, "%s\n", SummaryLine(r, _seed).c_str());
    std::fflush(_out);
    nlohmann::ordered_json j;
    j["event"] = "summary";
    j["seed"] = _seed;
    j["end"] = CampaignEndName(r.end);
    j["levels_won"] = Victories(r);
    j["levels_played"] = Levels(r);
    j["attempts"] = r.attempts.size();
    j["seconds"] = Rounded(r.gameSeconds);
    j["loop_start"] = r.loopAtStart;
    j["loop_end"] = r.loopAtEnd;
    j["silver"] = r.silver;
    j["weapon"] = ToString(r.weapon);
    j["message"] = r.message;
    Write(j.dump());
}

}  // namespace game
