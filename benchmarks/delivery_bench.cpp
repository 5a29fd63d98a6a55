// Downloading bundles, the frames while one downloads, opening a catalog, loading an asset.

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <simdjson.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "comparison.h"
#include "content/delivery/budgets.h"
#include "content/delivery/catalog_locator.h"
#include "content/delivery/hash128.h"
#include "content/delivery/request_options.h"
#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/sink_queue.h"
#include "support/new_process.h"
#include "support/test_content.h"

namespace {

namespace fs = std::filesystem;
namespace ondemand = simdjson::ondemand;
using namespace std::chrono_literals;

// Times the content delivery code against hand-written equivalents or smaller inputs. Each
// comparison builds its content from a manifest made by RandomBundles or ManyKeys, then hands the
// Bench helpers two callables that each return a cost, ours first and the yardstick second. For
// downloads the yardstick is FetchAll, which receives on the calling thread and passes the bodies
// to Worker threads; for catalogs it is CatalogByHand. Setup such as clearing the cache or
// deleting files stays outside the timed lambdas, and a failed check leaves through an exception
// from Require.
constexpr std::size_t KiB = 1 << 10;
constexpr std::size_t MiB = 1 << 20;

// The message is an ordinary argument, so a call such as the one with download->ErrorMessage()
// builds it even when the check holds.
void Require(bool holds, const std::string& otherwise) {
  if (!holds) throw std::runtime_error(otherwise);
}

// The size must be a multiple of 8, because the division rounds down while the string takes all
// `size` bytes: 256 KiB is 32,768 words. The generator is static, so successive calls continue one
// sequence and give different bundles, and its default seed makes that sequence the same in every
// run. Call it from one thread at a time.
std::string RandomBytes(std::size_t size) {
  static std::mt19937_64 random;
  std::vector<std::uint64_t> words(size / sizeof(std::uint64_t));
  // generate takes its function by value. Without std::ref it would advance a copy, and each call
  // would give the same bytes again.
  std::ranges::generate(words, std::ref(random));
  return {reinterpret_cast<const char*>(words.data()), size};
}

// Each bundle holds one asset of random bytes and carries the label "All", by which the download
// functions ask for the whole set.
Pack::Manifest RandomBundles(int count, std::size_t size) {
  Pack::Manifest manifest;
  for (int i = 0; i < count; ++i) {
    const std::string name = "bundle" + std::to_string(i);
    manifest.Bundles.push_back({.Name = name, .Labels = {"All"}, .Compressed = false});
    manifest.Bundles.back().Assets.push_back(Testing::BytesAsset(name, RandomBytes(size)));
  }
  return manifest;
}

// Downloads everything, with a pause after each frame, and gives the longest frame in milliseconds.
// The posted callbacks run only at the start of each frame.
double DownloadAll(std::chrono::microseconds pause) {
  Vantory::ScopedHandle<> download;
  // The call that starts the download runs on the main thread too, so it is the first candidate
  // for the longest frame.
  double longest = Bench::Milliseconds(
      [&] { download = Vantory::ScopedHandle<>(Vantory::DownloadDependenciesAsync("All")); });
  while (!download->IsDone()) {
    std::this_thread::sleep_for(pause);
    // Only the step is timed. The pause before it gives the other threads time to work and is no
    // part of a frame.
    longest = std::max(longest, Bench::Milliseconds([] { Engine::FrameLoop::Step(0); }));
  }
  Require(download->Succeeded(), download->ErrorMessage());
  return longest;
}

// Downloads everything at a frame every `frameTime`, as the host paces them, the main thread
// serving what is posted between frames.
void DownloadPaced(std::chrono::microseconds frameTime) {
  Vantory::ScopedHandle<> download(Vantory::DownloadDependenciesAsync("All"));
  // It ends when the download does, which may be between frames.
  while (!download->IsDone()) {
    // Taken before the step, so the step's own time comes out of the frame: after a step of 5 ms
    // in a frame of 16.667 ms, about 11.667 ms remain for serving callbacks. A step that overruns
    // leaves none, and the next frame starts at once without catching up.
    const auto nextFrame = std::chrono::steady_clock::now() + frameTime;
    Engine::FrameLoop::Step(0);
    // Checks the download again after each round of callbacks, so that the measured time does not
    // include the rest of the last frame.
    while (!download->IsDone() && std::chrono::steady_clock::now() < nextFrame) {
      Engine::ServePostedCallbacks(nextFrame);
    }
  }
  Require(download->Succeeded(), download->ErrorMessage());
}

// A file to fetch, and its hash.
struct Fetch {
  std::string Url;
  // The expected hash in the text form that Hash128 gives, since FetchAll compares the two as
  // strings.
  std::string Hash;
  fs::path Destination;
};

// Hands each body's pieces to one worker, in order. Safe from any thread.
class Worker {
 public:
  using Job = std::function<void()>;

  Worker() : _thread([this] { Work(); }) {}
  ~Worker() {
    // The empty job goes behind those already queued, so they all run before the join returns.
    Post({});
    _thread.join();
  }

  // An empty job ends the worker.
  void Post(Job job) {
    {
      const std::lock_guard lock(_mutex);
      _jobs.push_back(std::move(job));
    }
    // Notifies after the lock is released, so that the woken worker does not run straight into a
    // held mutex.
    _hasJob.notify_one();
  }

 private:
  void Work() {
    while (true) {
      std::unique_lock lock(_mutex);
      // The predicate covers both a spurious wakeup and a job posted before the worker began to
      // wait.
      _hasJob.wait(lock, [this] { return !_jobs.empty(); });
      Job job = std::move(_jobs.front());
      _jobs.pop_front();
      // The job runs without the lock; otherwise the receiving thread would wait in Post while a
      // piece is hashed or written.
      lock.unlock();
      if (!job) return;
      job();
    }
  }

  std::mutex _mutex;
  std::condition_variable _hasJob;
  std::deque<Job> _jobs;
  // Declared last, because members are constructed in order and the thread uses the mutex, the
  // condition and the queue as soon as it starts.
  std::thread _thread;
};

// Our work in its plainest form: one thread keeps 16 transfers going with libcurl's multi
// interface, and the workers hash and write each body into a temporary file, which is renamed once
// its hash is checked. Like ours, it gathers curl's pieces into pieces of 64 KiB before it hands
// them to a worker; the files are written and hashed as ours are. Returns the files whose body or
// hash was wrong.
using Receive = std::function<void(std::string_view)>;

// Without `receive`, bodies are hashed, checked and saved. With it, each piece goes to `receive`
// on the calling thread, the workers get no jobs, and the result is 0 whatever became of the
// transfers. At least one worker is needed even then, since bodies are dealt out by a remainder.
int FetchAll(const std::vector<Fetch>& fetches, int workerCount, const Receive& receive = {}) {
  static constexpr std::size_t PieceBytes = 64 * KiB;
  // Shared by two threads without a lock: the receiving thread fills Gathered, and only jobs on
  // Owner touch File and Hash. One owner for each body also keeps its pieces in order, which both
  // the file and the hash depend on.
  struct Body {
    const Fetch* Source;
    Worker* Owner;
    const Receive* OnReceive;
    std::string Gathered;  // The receiving thread's.
    std::optional<Base::FileReplacement> File;
    Base::Sha256 Hash;

    void PostGathered() {
      // An empty body therefore never opens a file, and the finishing job counts it as a failure.
      if (Gathered.empty()) return;
      // The exchange moves the piece into the job and leaves an empty string behind, so the
      // receiving thread can go on gathering while the worker still holds the piece.
      Owner->Post([this, piece = std::exchange(Gathered, {})] {
        // Opened by the first piece, so that the cost of creating the file falls on the worker and
        // not on the receiving thread.
        if (!File) File.emplace(Source->Destination);
        File->Write(piece);
        Hash.Update(piece);
      });
    }
  };
  std::vector<Worker> workers(workerCount);
  // Sized once and never resized, because curl's handles and the queued jobs keep pointers to the
  // elements.
  std::vector<Body> bodies(fetches.size());
  std::atomic<int> failures = 0;
  // The plus turns the lambda into a plain function pointer, which the variadic curl_easy_setopt
  // needs. libcurl passes 1 as the second argument, so `size` is the count of bytes; returning any
  // other number would abort the transfer.
  const auto onBody = +[](char* bytes, std::size_t, std::size_t size, void* data) {
    Body& body = *static_cast<Body*>(data);
    if (*body.OnReceive) {
      (*body.OnReceive)({bytes, size});
      return size;
    }
    // Needed for each new piece, because posting the last one gave its buffer away.
    if (body.Gathered.empty()) body.Gathered.reserve(std::max(size, PieceBytes));
    body.Gathered.append(bytes, size);
    // A posted piece may exceed 64 KiB, as what curl delivers is never split: 60 KiB gathered and
    // 16 KiB more make one piece of 76 KiB.
    if (body.Gathered.size() >= PieceBytes) body.PostGathered();
    return size;
  };

  CURLM* multi = curl_multi_init();
  // Easy handles are kept until the function returns and are not used again for another fetch.
  // Connections are still reused, because the multi handle holds them.
  std::vector<std::unique_ptr<CURL, void (*)(CURL*)>> easies;
  std::size_t next = 0;
  int running = 0;
  const auto start = [&] {
    const std::size_t i = next++;
    Body& body = bodies[i];
    body.Source = &fetches[i];
    // Deals the bodies out in turn: with 4 workers, body 5 goes to worker 1.
    body.Owner = &workers[i % workers.size()];
    body.OnReceive = &receive;
    CURL* easy = easies.emplace_back(curl_easy_init(), &curl_easy_cleanup).get();
    curl_easy_setopt(easy, CURLOPT_URL, fetches[i].Url.c_str());
    // Makes an HTTP status of 400 or above fail the transfer; otherwise the error page would
    // arrive as a body with the result CURLE_OK.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L << 10);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    // The write callback gets the body through WRITEDATA, and the loop that reads finished
    // transfers gets it through PRIVATE.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &body);
    curl_multi_add_handle(multi, easy);
    ++running;
  };
  while (next < fetches.size() && running < 16) start();
  // `running` counts the transfers whose end has not been read yet. curl's own `active` would not
  // do: it can reach 0 while messages still wait and while fetches remain to be started.
  while (running > 0) {
    int active = 0;
    curl_multi_perform(multi, &active);
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi, &left)) {
      Body* body = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &body);
      // Read before the handle is removed, because the message does not outlive
      // curl_multi_remove_handle.
      const bool isComplete = message->data.result == CURLE_OK;
      curl_multi_remove_handle(multi, message->easy_handle);
      --running;
      // Starts the next fetch at once, which keeps 16 going until none are left to start.
      if (next < fetches.size()) start();
      if (receive) continue;
      // Posts the remainder, usually less than 64 KiB. The finishing job below goes to the same
      // worker after it, so it sees the whole body hashed and written.
      body->PostGathered();
      // Several workers may finish bodies at the same time, which is why the count they share is
      // atomic.
      body->Owner->Post([body, isComplete, &failures] {
        const std::string hash = Vantory::Hash128::Of(body->Hash.Finish()).ToString();
        if (!isComplete || !body->File || hash != body->Source->Hash) {
          ++failures;
        } else {
          body->File->Commit();
        }
        // Lets go of the file on the worker and within the timed call, instead of leaving it until
        // the bodies are destroyed.
        body->File.reset();
      });
    }
    // Sleeps until a socket is ready or a timer of curl's is due, for a second at most. It is
    // skipped once the last transfer has ended.
    if (running > 0) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  curl_multi_cleanup(multi);
  workers.clear();  // Waits for them.
  // Read only after the workers have joined, so no finishing job can still add to it.
  return failures;
}

// Takes the address and the expected hash from each bundle's location, so the peer fetches the
// same bodies that our download does.
std::vector<Fetch> FetchesOf(const Vantory::LocationList& bundles, const fs::path& folder) {
  std::vector<Fetch> fetches;
  for (const auto& bundle : bundles) {
    const auto options = bundle->Data<Vantory::BundleRequestOptions>();
    fetches.push_back(
        {bundle->ResolvedId(), options->Hash, folder / (bundle->PrimaryKey() + ".bundle")});
  }
  return fetches;
}

// Downloads 1000 bundles of 256 KiB, 250 MiB in all, and compares our time with FetchAll, with the
// curl program and with a floor computed from the separate steps.
void CompareDownload() {
  Testing::TestContent content(RandomBundles(1000, 256 * KiB));
  content.Initialize();

  const fs::path saved = content.DataDir() / "saved";
  const fs::path list = content.DataDir() / "urls.txt";
  const Vantory::LocationList bundles = Vantory::DistinctDependencies(Vantory::Locate("All"));
  std::string urls;
  for (const auto& bundle : bundles) urls += "url = " + bundle->ResolvedId() + '\n';
  Base::ReplaceFile(list, urls);
  // Sixteen parallel transfers, as in FetchAll. With --fail, an HTTP error gives a nonzero exit
  // status, which the check of std::system turns into an exception.
  const std::string curl =
      "curl --silent --no-progress-meter --fail --parallel --parallel-max 16 --remote-name-all "
      "--create-dirs --output-dir '" +
      saved.string() + "' --config '" + list.string() + "'";
  const std::vector<Fetch> fetches = FetchesOf(bundles, saved);
  // The peer gets as many workers as our sink queue, so that a difference in time does not come
  // from the number of threads.
  const int workers = Engine::SinkQueue::WorkerCount();

  // Frames about 0.25 ms apart, and at a device's 60 a second.
  const auto oursAt = [](std::chrono::microseconds frameTime) {
    // Empties the cache before the clock starts; otherwise every round after the first would find
    // its bundles there.
    Vantory::BundleCache::Default().ClearAll();
    return Bench::Milliseconds([&] { DownloadPaced(frameTime); });
  };
  const auto ours = [&] { return oursAt(250us); };
  const auto peer = [&] {
    fs::remove_all(saved);
    return Bench::Milliseconds([&] { Require(FetchAll(fetches, workers) == 0, "wrong body"); });
  };
  std::vector<double> ourTimes;
  // Also keeps each of our times, for the median that is held against the floor below.
  Bench::CompareCosts(
      "download", "ms", 5, [&] { return ourTimes.emplace_back(ours()); }, peer);
  Bench::CompareCosts(
      "download-60fps", "ms", 5, [&] { return oursAt(16'667us); }, peer);
  Bench::CompareCosts("download-program", "ms", 5, ours, [&] {
    fs::remove_all(saved);
    return Bench::Milliseconds([&] { Require(std::system(curl.c_str()) == 0, "curl failed"); });
  });

  // What no download of these files on this machine can beat: the receiving thread's time, or the
  // workers' share of hashing and of writing the files, whichever is longer.
  std::vector<double> receive, hash, write;
  // As large as one bundle, so that hashing or writing it once for each fetch handles as many
  // bytes as the download.
  const std::string piece = RandomBytes(256 * KiB);
  for (int round = 0; round < 5; ++round) {
    receive.push_back(Bench::Milliseconds([&] {
      FetchAll(fetches, workers, [](std::string_view bytes) { benchmark::DoNotOptimize(bytes); });
    }));
    // One thread hashes everything and the time is divided by the workers, as if they shared it
    // perfectly: 200 ms over 4 workers counts as 50 ms.
    hash.push_back(Bench::Milliseconds([&] {
                     Base::Sha256 sha;
                     for (std::size_t i = 0; i < fetches.size(); ++i) sha.Update(piece);
                     benchmark::DoNotOptimize(sha.Finish());
                   }) /
                   workers);
    fs::remove_all(saved);
    write.push_back(Bench::Milliseconds([&] {
      // The threads join when this vector is destroyed at the end of the lambda, so the time
      // covers all the files.
      std::vector<std::jthread> threads;
      for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
          // Each thread takes every `workers`-th file, starting from its own number: with 4
          // workers, thread 1 writes files 1, 5, 9 and so on.
          for (std::size_t i = w; i < fetches.size(); i += workers) {
            Base::FileReplacement file(fetches[i].Destination);
            file.Write(piece);
            file.Commit();
          }
        });
      }
    }));
  }
  // Takes a copy, so sorting leaves the caller's times in order. Of five values it gives the one
  // at index 2.
  const auto median = [](std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
  };
  // Receiving overlaps with the workers' time, while hashing and writing both take from the
  // workers and so add up. With 80 ms of receiving, 50 of hashing and 40 of writing, the floor is
  // max(80, 90) = 90 ms.
  const double floor = std::max(median(receive), median(hash) + median(write));
  std::fprintf(stderr,
               "download-floor: receiving %.1f ms on one thread; on %d workers, SHA-256 %.1f ms "
               "and the files %.1f ms\n",
               median(receive), workers, median(hash), median(write));
  Bench::CheckFloor("download-floor", "ms", median(ourTimes), floor);
}

// A line of /proc/self/status, in MiB.
double MemoryFigure(std::string_view name) {
  const std::string status = Base::ReadFile("/proc/self/status");
  return std::stod(status.substr(status.find(name) + name.size())) / KiB;
}

void CompareFrameStall() {
  // Packing and serving hold the bundle in memory, so the download gets a process of its own. The
  // bundle, with its archive's records, stays within the budget of one download.
  const Testing::PublishedContent content(RandomBundles(1, 255 * MiB));
  const Vantory::CatalogBundle bundle = content.Catalog().Bundles.at(0);
  const fs::path file = content.RemoteDir() / bundle.Hash / (bundle.Name() + ".bundle");
  content.Server();

  Testing::InNewProcess([&] {
    Testing::ContentApp app(content);
    app.Initialize();
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << 5;  // Resets the peak.
    // The resident size after the heap is trimmed, from which the growth to the peak is measured
    // at the end.
    const double before = MemoryFigure("VmRSS:");

    Bench::CheckScale(
        "frame-stall", "ms", 5,
        [] {
          Vantory::BundleCache::Default().ClearAll();
          // Already a time in milliseconds: the longest frame, not the whole download. The
          // yardstick is hashing the whole bundle once, so a frame that did such work on the main
          // thread would show up at that scale.
          return DownloadAll(1ms);
        },
        [&] {
          return Bench::Milliseconds([&] {
            Base::Sha256 hash;
            Base::ReadFileInPieces(file, [&](std::string_view piece) { hash.Update(piece); });
            benchmark::DoNotOptimize(hash.Finish());
          });
        });
    std::fprintf(stderr, "frame-stall: peak memory grew by %.1f MiB\n",
                 MemoryFigure("VmHWM:") - before);
  });
}

// A hundred assets to a bundle, each with a label and its sizes.
Pack::Manifest ManyKeys(int count) {
  Pack::Manifest manifest;
  for (int i = 0; i < count; ++i) {
    const std::string group = "group" + std::to_string(i / 100);
    // Opens a bundle at every hundredth asset, item 0 included, so back() below always has a
    // bundle: item 250 goes to group2, and 100,000 assets make 1000 bundles.
    if (i % 100 == 0) manifest.Bundles.push_back({.Name = group, .Compressed = false});
    Pack::Asset asset = Testing::BytesAsset("assets/props/item" + std::to_string(i), "x");
    asset.Labels = {group};
    asset.RuntimeSize = i;
    manifest.Bundles.back().Assets.push_back(std::move(asset));
  }
  return manifest;
}

// What ours does to open a catalog, written by hand over simdjson's On Demand reader: the same
// records, filled member by member, with the same budget of text, values and string bytes counted
// as ours counts them, and a member that is null keeping its field's value. The records are then
// validated and indexed as ours are, by the same code.
class CatalogByHand {
 public:
  // Fills the records in one forward pass, since On Demand parses each value as it is reached and
  // only once. Members may come in any order, and unknown ones are read past. Use a new reader for
  // each catalog, because the counts are not reset.
  Vantory::CatalogData Read(std::string_view text) {
    Require(std::ssize(text) <= Vantory::Budgets::CatalogText, "over the budget of text");
    // simdjson may read past the end of its input, so the text is copied into a buffer with
    // padding. The buffer and the parser must outlive the document, whose values refer to both.
    const simdjson::padded_string padded(text);
    ondemand::parser parser;
    ondemand::document document = parser.iterate(padded);
    Vantory::CatalogData catalog;
    Count();
    ondemand::object root = document.get_object();
    for (auto member : root) {
      ondemand::field field = Take(std::move(member));
      const std::string_view name = Name(field);
      ondemand::value value = field.value();
      if (IsNull(value)) continue;
      if (name == "Bundles") {
        ReadArray(value, catalog.Bundles,
                  [&](ondemand::value item, Vantory::CatalogBundle& bundle) {
                    ReadBundle(item, bundle);
                  });
      } else if (name == "LocalHash") {
        // Copies the text, because the view points into memory that goes away when this method
        // returns.
        catalog.LocalHash = std::string(String(value));
      } else if (name == "StoredBy") {
        catalog.StoredBy = std::string(String(value));
      } else {
        Ignore(value);
      }
    }
    const char* rest = nullptr;
    // At the end of the text current_location gives an error, so success here means that something
    // follows the root object.
    Require(document.current_location().get(rest) != simdjson::SUCCESS, "text after the catalog");
    return catalog;
  }

 private:
  using Strings = std::vector<std::string>;

  // Unwraps an element of an iteration, throwing simdjson_error if it could not be read.
  template <class T>
  static T Take(simdjson::simdjson_result<T>&& result) {
    T value;
    if (const auto error = std::move(result).get(value)) throw simdjson::simdjson_error(error);
    return value;
  }

  void ReadBundle(ondemand::value value, Vantory::CatalogBundle& bundle) {
    for (auto member : value.get_object()) {
      ondemand::field field = Take(std::move(member));
      const std::string_view name = Name(field);
      ondemand::value part = field.value();
      if (IsNull(part)) continue;
      if (name == "InternalId") {
        bundle.InternalId = String(part);
      } else if (name == "Hash") {
        bundle.Hash = String(part);
      } else if (name == "Size") {
        bundle.Size = part.get_int64();
      } else if (name == "Requests") {
        ReadRequests(part, bundle.Requests);
      } else if (name == "Dependencies") {
        ReadStrings(part, bundle.Dependencies);
      } else if (name == "Assets") {
        ReadArray(part, bundle.Assets, [&](ondemand::value item, Vantory::CatalogAsset& asset) {
          ReadAsset(item, asset);
        });
      } else {
        Ignore(part);
      }
    }
  }

  void ReadAsset(ondemand::value value, Vantory::CatalogAsset& asset) {
    for (auto member : value.get_object()) {
      ondemand::field field = Take(std::move(member));
      const std::string_view name = Name(field);
      ondemand::value part = field.value();
      if (IsNull(part)) continue;
      if (name == "Key") {
        asset.Key = String(part);
      } else if (name == "Type") {
        asset.Type = String(part);
      } else if (name == "Labels") {
        ReadStrings(part, asset.Labels);
      } else if (name == "RuntimeSize") {
        asset.RuntimeSize = part.get_int64();
      } else if (name == "CloneSize") {
        asset.CloneSize = part.get_int64();
      } else {
        Ignore(part);
      }
    }
  }

  // Writes into the options in place, so members that are absent or null keep the values they had.
  void ReadRequests(ondemand::value value, Vantory::RequestOptions& requests) {
    for (auto member : value.get_object()) {
      ondemand::field field = Take(std::move(member));
      const std::string_view name = Name(field);
      ondemand::value part = field.value();
      if (IsNull(part)) continue;
      if (name == "Timeout") {
        requests.Timeout = Int(part);
      } else if (name == "RetryCount") {
        requests.RetryCount = Int(part);
      } else if (name == "RedirectLimit") {
        requests.RedirectLimit = Int(part);
      } else {
        Ignore(part);
      }
    }
  }

  template <class T, class ReadItem>
  void ReadArray(ondemand::value value, std::vector<T>& items, const ReadItem& read) {
    // A member that appears twice thus replaces its first array and does not add to it.
    items.clear();
    for (auto element : value.get_array()) {
      Count();
      // Each item is filled where it lies in the vector, without a temporary. Unlike a null
      // member, a null item is not skipped: reading it as an object or a string fails.
      read(Take(std::move(element)), items.emplace_back());
    }
  }

  void ReadStrings(ondemand::value value, Strings& strings) {
    ReadArray(value, strings,
              [&](ondemand::value item, std::string& string) { string = String(item); });
  }

  // Each member's value counts once, null or not.
  bool IsNull(ondemand::value& value) {
    Count();
    return value.is_null();
  }

  std::string_view Name(ondemand::field& field) {
    // Must be read before the value, as the reader only moves forward. The view lies in the
    // parser's own buffer.
    const std::string_view name = field.unescaped_key();
    CountString(name.size());
    return name;
  }

  std::string_view String(ondemand::value value) {
    const std::string_view string = value.get_string();
    CountString(string.size());
    return string;
  }

  int Int(ondemand::value value) {
    const std::int64_t number = value.get_int64();
    // A number such as 3,000,000,000 fits the 64 bits it is read into but not an int, and is
    // refused instead of wrapped.
    if (!std::in_range<int>(number)) throw std::runtime_error("a number out of range");
    return static_cast<int>(number);
  }

  // Reads and counts what a member that no record keeps holds.
  void Ignore(ondemand::value value) {
    // What is ignored still uses up the budget. For an unknown member holding {"a":[1,2]}, IsNull
    // has counted the object, and this counts the array and its two numbers: 4 values, and 1 byte
    // for the name.
    switch (value.type()) {
      case ondemand::json_type::array:
        for (auto element : value.get_array()) {
          Count();
          Ignore(Take(std::move(element)));
        }
        break;
      case ondemand::json_type::object:
        for (auto member : value.get_object()) {
          ondemand::field field = Take(std::move(member));
          Name(field);
          Count();
          Ignore(field.value());
        }
        break;
      case ondemand::json_type::string:
        String(value);
        break;
      case ondemand::json_type::number:
        value.get_double();
        break;
      case ondemand::json_type::boolean:
        value.get_bool();
        break;
      case ondemand::json_type::null:
        break;
    }
  }

  void Count() {
    // Exactly CatalogValues values pass; the next one throws.
    if (++_values > Vantory::Budgets::CatalogValues) throw std::runtime_error("too many values");
  }
  void CountString(std::size_t size) {
    _stringBytes += size;
    if (_stringBytes > Vantory::Budgets::CatalogStrings) throw std::runtime_error("too many bytes");
  }

  // Running totals for one whole catalog, shared by all the nested readers.
  std::size_t _values = 0;
  std::size_t _stringBytes = 0;
};

void CompareCatalogOpen() {
  const Testing::PublishedContent content(ManyKeys(100'000));
  const fs::path file = content.RemoteDir() / "catalog_main.json";
  // Both results outlive the timing, so neither side pays for freeing what it made. Each side
  // starts from a trimmed heap, so that neither reuses or gathers up the other's freed memory.
  Bench::CompareCosts(
      "catalog-open", "ms", 9,
      [&] {
        std::optional<Vantory::CatalogLocator> locator;
        ::malloc_trim(0);
        return Bench::Milliseconds([&] {
          const std::string text = Base::ReadFile(file);
          Require(Vantory::CatalogData::HashOf(text) == content.CatalogHash(), "wrong hash");
          locator.emplace(
              "bench", std::make_shared<Vantory::CatalogData>(Vantory::CatalogData::Parse(text)));
          // Looks up the last of the 100,000 keys, so the index must reach to the end of the
          // catalog.
          Require(locator->Locate("assets/props/item99999").size() == 1, "the key is missing");
        });
      },
      [&] {
        std::optional<Vantory::CatalogLocator> locator;
        ::malloc_trim(0);
        return Bench::Milliseconds([&] {
          const std::string text = Base::ReadFile(file);
          Require(Base::ToHex(Base::Sha256::Of(text)) == content.CatalogHash(), "wrong hash");
          auto catalog = std::make_shared<Vantory::CatalogData>(CatalogByHand().Read(text));
          // Called here by hand, and before the locator is built from the records.
          catalog->Validate();
          locator.emplace("bench", std::move(catalog));
          Require(locator->Locate("assets/props/item99999").size() == 1, "the key is missing");
        });
      });
}

// Getting and releasing a loaded asset among 100,000 keys, against the same among 100.
void CompareLoadedAsset() {
  Testing::TestContent content(ManyKeys(100'000));
  const Vantory::LocatorPtr large = content.Initialize();
  const auto firstBundle = std::make_shared<Vantory::CatalogData>();
  firstBundle->Bundles = {content.Catalog().Bundles.at(0)};
  // A catalog of the first bundle alone, under the same locator id. It holds item0 to item99, so
  // the key below is found in both.
  const auto small = std::make_shared<Vantory::CatalogLocator>(large->LocatorId(), firstBundle);

  constexpr std::string_view Key = "assets/props/item50";
  constexpr int Cycles = 1'000'000;
  // Held for the whole comparison, so that each cycle takes and gives back a reference to an asset
  // already loaded, instead of loading it anew.
  const auto loaded = content.Await(Vantory::LoadAssetAsync(Key));
  Require(loaded->Succeeded(), loaded->ErrorMessage());
  const auto nanosecondsWith = [&](const Vantory::LocatorPtr& locator) {
    Vantory::AddResourceLocator({locator});
    // Milliseconds times 1e6 are nanoseconds, divided by the cycles: with a million cycles, 50 ms
    // in all is 50 ns for each.
    return 1e6 / Cycles * Bench::Milliseconds([&] {
             for (int i = 0; i < Cycles; ++i) Vantory::LoadAssetAsync(Key).Release();
           });
  };
  // Bytes that malloc has in use, read once the locators and the asset exist, so that the growth
  // comes from the cycles and not from the setup.
  const double before = ::mallinfo2().uordblks;
  Bench::CheckScale(
      "loaded-asset", "ns", 5, [&] { return nanosecondsWith(large); },
      [&] { return nanosecondsWith(small); });
  std::fprintf(stderr, "loaded-asset: memory grew by %.1f KiB\n",
               (::mallinfo2().uordblks - before) / KiB);
}

}  // namespace

int main() {
  // Each has its own process, because the engine starts only once in one.
  for (const auto compare :
       {CompareDownload, CompareFrameStall, CompareCatalogOpen, CompareLoadedAsset}) {
    Testing::InNewProcess(compare);
  }
  // Any failure recorded by GoogleTest becomes exit status 1.
  return testing::Test::HasFailure();
}
