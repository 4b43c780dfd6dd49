// The undo history's saved form (a JSON list of records, as the saved game keeps it), loaded onto a
// dealt table and undone to the end.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "FuzzSupport.h"
#include "engine/App.h"
#include "engine/JsonSafe.h"
#include "table/Card.h"
#include "table/Klondike.h"
#include "table/RecordList.h"
#include "table/RecordSaveData.h"
#include "table/ShareData.h"
#include "table/Stack.h"
#include "table/TableContext.h"

namespace {

// Columns of 1 to 7 cards with the last one up, the rest face down in the stock.
void Deal(table::TableContext& context) {
    int next = 0;
    for (int column = 0; column < 7; ++column) {
        std::vector<int> ids;
        for (int i = 0; i <= column; ++i) ids.push_back(next++);
        context.stacks[static_cast<std::size_t>(column)]->Load(ids);
        for (int id : ids) context.cards[static_cast<std::size_t>(id)]->Load(table::Card::FACED_DOWN);
        context.cards[static_cast<std::size_t>(ids.back())]->Load(table::Card::FACED_UP);
    }
    std::vector<int> stock;
    while (next < static_cast<int>(context.cards.size())) {
        context.cards[static_cast<std::size_t>(next)]->Load(table::Card::FACED_DOWN);
        stock.push_back(next++);
    }
    context.stacks[table::Klondike::MAIN_STACK]->Load(stock);
    table::ShareData::UpdateStackSpacing();
}

// A table like the one the game restores a saved game on.
struct Table {
    explicit Table(engine::App& app) {
        engine::Node& node = app.CreateNode("GameTable");
        node.SetTag("GameTable");
        engine::Node& dragLayer = node.CreateChild("GameMoveCardParent");
        dragLayer.SetTag("GameMoveCardParent");
        context.Create(dragLayer);
        context.CreateCardsAndStacks(node);
        app.StepFrames(1);
    }

    table::TableContext context;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = engine::ParseJsonSafe(fuzz::Text(data, size));
    if (!document || !document->is_array()) return 0;
    std::vector<table::RecordSaveData> saved;
    for (const auto& entry : *document) saved.push_back(table::RecordSaveData::FromJson(entry));

    engine::App app(fuzz::HeadlessOptions());
    Table table(app);
    Deal(table.context);
    table::RecordList& records = *table.context.recordList;
    records.Load(saved);
    (void)records.GetSaveData();
    // Every press takes back one record; the pictures glide for 0.3 s.
    for (std::size_t presses = 0; presses <= saved.size() && records.Undo(); ++presses)
        app.StepFrames(20);
    return 0;
}
