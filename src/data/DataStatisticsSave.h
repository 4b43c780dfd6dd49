#pragma once
// The player's game record, stored as one JSON record under "DataStatistics". Mode 1 is draw one,
// mode 2 draw three; the All values combine both. 999 moves and 3599 s mean "no best yet".

#include <nlohmann/json.hpp>

namespace data {

struct DataStatisticsSave {
    static constexpr int kNoBestMoves = 999;
    static constexpr int kNoBestTime = 3599;

    bool isRated = false;
    int playtimes = 0;  // games finished or left of every kind, daily starts included
    int wintimes = 0;
    int Allplaytimes = 0;
    int Allwintimes = 0;
    int AllwinSteaktimes = 0;
    double Allwinratio = 0;
    int Allbestmoves = kNoBestMoves;
    int Allbesttimes = kNoBestTime;
    int Allbestscore = 0;
    int Allcumulativescore = 0;
    int AllRecordScore = 0;
    int DailyRecordScore = 0;
    int Mode1playtimes = 0;
    int Mode1wintimes = 0;
    int Mode1winSteaktimes = 0;
    double Mode1winratio = 0;
    int Mode1bestmoves = kNoBestMoves;
    int Mode1besttimes = kNoBestTime;
    int Mode1bestscore = 0;
    int Mode1cumulativescore = 0;
    int Mode2playtimes = 0;
    int Mode2wintimes = 0;
    int Mode2winSteaktimes = 0;
    double Mode2winratio = 0;
    int Mode2bestmoves = kNoBestMoves;
    int Mode2besttimes = kNoBestTime;
    int Mode2bestscore = 0;
    int Mode2cumulativescore = 0;
    int dailyTimes = 0;
    int undoTimes = 0;
    int hintsTimes = 0;
    int replayTimes = 0;
    int coinNum = 0;
};

void to_json(nlohmann::json& j, const DataStatisticsSave& save);
// Reads the stored fields over `save`; false when the record is malformed.
bool ReadJson(const nlohmann::json& j, DataStatisticsSave& save);

}  // namespace data
