/*
 * Drives the promotion from addresses to campaigns. Init resolves the three sources and requests
 * the document; its text goes through ProcessDocument to a worker, back to OnDocumentParsed, and
 * then into ProcessRoutine, which fills selfAdUnitList a step at a time. The query methods read
 * that list and may be called at any moment: before the document arrives they find nothing, and
 * during the building they see the campaigns added so far. Callbacks hold the object weakly, so a
 * late answer does nothing once it has gone.
 */
#include "ads/promotion/SelfAd.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>

#include "ads/promotion/AssetDownloader.h"
#include "ads/promotion/PackageInstalledUtils.h"
#include "engine/App.h"
#include "engine/WorkerTasks.h"
#include "engine/net/RemoteSettings.h"
#include "platform/core/PzLog.h"

namespace pz {
namespace {

constexpr int kDocumentRetries = 3;
constexpr std::size_t kLoggedContent = 200;

// The start of a text, with control characters shown as "?", for one log line.
std::string LogSafe(const std::string& text) {
    std::string shown = text.substr(0, kLoggedContent);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    // The original length decides, so "..." appears just when something was cut: 200 characters
    // are shown whole, 201 are not.
    return text.size() > kLoggedContent ? shown + "..." : shown;
}

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

}  // namespace

std::string SelfAd::ResolveSource(const std::string& base, const std::string& value,
                                  const std::string& fallback) {
    const std::string& relative = value.empty() ? fallback : value;
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url) return "";
    // An absolute address stands on its own; a relative one needs the configuration's address.
    if (curl_url_set(url.get(), CURLUPART_URL, relative.c_str(), 0) != CURLUE_OK) {
        if (base.empty() || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
            curl_url_set(url.get(), CURLUPART_URL, relative.c_str(), 0) != CURLUE_OK)
            return "";
    }
    char* text = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) return "";
    // The text belongs to curl, so it is copied before curl_free releases it.
    std::string resolved = text;
    curl_free(text);
    // A folder keeps its closing "/", which the resolver keeps too; file names are appended to it.
    return resolved;
}

bool SelfAd::ScreenIsPortrait() {
    engine::App* app = engine::App::Current();
    // A square screen counts as portrait, and so does having no current app.
    return !app || app->screen().height >= app->screen().width;
}

void SelfAd::Init(const std::string& confUrl, const std::string& iconUrl, const std::string& picUrl) {
    if (isInit) return;
    // Set before the address is checked, so a later Init does nothing even when this one finds no
    // address.
    isInit = true;
    const std::string base = app().Service<engine::RemoteSettings>().url();
    mConfUrl = ResolveSource(base, confUrl, conf_url);
    mIconUrl = ResolveSource(base, iconUrl, icon_url);
    mPicUrl = ResolveSource(base, picUrl, pic_url);
    PzLog::Info("SelfAd Init confUrl: " + mConfUrl + ", iconUrl: " + mIconUrl + ", picUrl: " + mPicUrl);
    if (mConfUrl.empty()) {
        PzLog::Warning("SelfAd: no address for the promotion document");
        return;
    }
    if (AssetDownloader* downloader = AssetDownloader::Instance())
        downloader->DownloadContent(mConfUrl, 0, kDocumentRetries,
                                    [self = Weak<SelfAd>()](const std::string& text) {
                                        if (SelfAd* selfAd = self.Get()) selfAd->ProcessDocument(text);
                                    });
}

void SelfAd::ProcessDocument(const std::string& content) {
    if (content.empty()) return;
    // A large document takes longer to parse than a frame lasts: that part runs on a worker.
    struct Parsed {
        std::optional<JsonSelfAd> document;
        std::string why;
    };
    // Both lambdas share this result: the worker fills it and the completion reads it, which
    // relies on Run calling the second after the first. The worker's lambda does not capture the
    // SelfAd, so parsing touches none of its members.
    auto parsed = std::make_shared<Parsed>();
    app().Service<engine::WorkerTasks>().Run(
        [parsed, content] { parsed->document = JsonSelfAd::FromJson(content, parsed->why); },
        [self = Weak<SelfAd>(), parsed, content] {
            if (SelfAd* selfAd = self.Get())
                selfAd->OnDocumentParsed(std::move(parsed->document), parsed->why, content);
        });
}

void SelfAd::OnDocumentParsed(std::optional<JsonSelfAd> document, const std::string& why,
                              const std::string& content) {
    if (!document) {
        // The document may be anything a server sends: only its start goes into the log.
        PzLog::Warning("SelfAd FromJson ex : " + why + " ,content : " + LogSafe(content));
        return;
    }
    if (document->droppedEntries > 0)
        PzLog::Warning("SelfAd: the document lists more than it may; " +
                       std::to_string(document->droppedEntries) + " entries left out");
    // The document is moved into the routine, whose by-value parameter keeps it alive across the
    // waits; a reference to this local would dangle after the first one.
    StartRoutine(ProcessRoutine(std::move(*document)));
}

bool SelfAd::AddIcon(const std::string& text, std::vector<std::shared_ptr<SelfAdAsset>>& icons) {
    SelfAdEntry::Refusal refusal{};
    std::string why;
    const auto entry = SelfAdEntry::Parse(text, refusal, why);
    // Parse returns none for both refusals, so this one must be singled out before the general
    // test below: it ends the document, while an unsafe file name costs just its own icon.
    if (refusal == SelfAdEntry::Refusal::BadPriority) {
        PzLog::Warning("SelfAd icon refused, the rest of the document is left: " + why);
        return false;
    }
    if (!entry) {
        PzLog::Warning("SelfAd icon skipped: " + why);
        return true;
    }
    if (entry->packageId == PackageInstalledUtils::OwnPackageId()) return true;
    // The file name is simply appended, so mIconUrl must end in "/". The asset needs its
    // shared_ptr before FetchPicture, which takes a weak reference to itself.
    auto asset = std::make_shared<SelfAdAsset>(entry->packageId, mIconUrl + entry->file, entry->priority);
    PzLog::Info("SelfAd OnFetchConfig " + asset->ToString());
    asset->FetchPicture();
    icons.push_back(std::move(asset));
    return true;
}

engine::Routine SelfAd::ProcessRoutine(JsonSelfAd document) {
    // Icons are grouped by package id first because a campaign receives its icons when it is
    // constructed. An icon entry without a package id lands under "" and reaches no app that has
    // an id.
    std::map<std::string, std::vector<std::shared_ptr<SelfAdAsset>>> iconsById;
    for (const std::string& text : document.icon) {
        std::vector<std::shared_ptr<SelfAdAsset>> added;
        // Leaving here means no campaign is built at all, since the apps come after the icons.
        if (!AddIcon(text, added)) co_return;
        for (auto& asset : added) iconsById[asset->id].push_back(std::move(asset));
        // One entry is handled per fixed step, so 64 icons and 32 apps, the most a document can
        // hold, spread over at most 96 steps.
        co_await engine::WaitFixedStep();
    }
    for (const JsonSelfAdJsonApp& entry : document.app) {
        if (entry.id == PackageInstalledUtils::OwnPackageId()) continue;
        const auto icons = iconsById.find(entry.id);
        bool failed = false;
        auto campaign = std::make_shared<SelfAdCampaign>(
            entry, mPicUrl, icons == iconsById.end() ? SelfAdCampaign::Assets{} : icons->second, failed);
        // The campaign that failed is discarded and later apps are not read, but campaigns already
        // in the list stay.
        if (failed) co_return;
        selfAdUnitList.push_back(std::move(campaign));
        co_await engine::WaitFixedStep();
    }
}

bool SelfAd::TryGetAdCampaign(const std::string& id, bool isPortrait,
                              std::shared_ptr<SelfAdCampaign>& campaign) {
    // `campaign` is written just on success; otherwise the caller's pointer stays as it was.
    for (const auto& candidate : selfAdUnitList) {
        if (candidate->id != id || candidate->packageInstalled) continue;
        if (candidate->IsIconLoaded() && candidate->IsInterstitialLoaded(isPortrait)) {
            PzLog::Info("TryGetAdCampaign id: " + id);
            campaign = candidate;
            return true;
        }
    }
    PzLog::Info("TryGetAdCampaign id: " + id + " not found!");
    return false;
}

std::shared_ptr<SelfAdCampaign> SelfAd::GetInterstitial(bool isPortrait) {
    for (auto it = selfAdUnitList.begin(); it != selfAdUnitList.end(); ++it) {
        PzLog::Info("Campaign debug: " + (*it)->ToString());
        if (!(*it)->IsInterstitialLoaded(isPortrait)) continue;
        // The copy keeps the campaign alive through the erase, and returning at once avoids using
        // the invalidated iterator. With [A, B, C] and B the first one loaded, B is returned and
        // the list becomes [A, C, B], so repeated calls take turns.
        auto campaign = *it;
        selfAdUnitList.erase(it);
        selfAdUnitList.push_back(campaign);
        return campaign;
    }
    return nullptr;
}

bool SelfAd::InterstitialReady(bool isPortrait) {
    bool& ready = isPortrait ? isPortraitReady : isLandscapeReady;
    // A positive answer is remembered and the list is not searched again for that orientation; a
    // negative one is searched anew on the next call.
    if (!ready)
        ready = std::any_of(selfAdUnitList.begin(), selfAdUnitList.end(), [isPortrait](const auto& campaign) {
            return campaign->IsInterstitialLoaded(isPortrait);
        });
    return ready;
}

}  // namespace pz
