// What a store and the thread reading the rest of its history share.
#pragma once

#include "store/Document.h"
#include "store/SearchCache.h"
#include "store/Store.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

struct Store::Opening {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<ClipList> head;
    bool done = false;
    bool hurry = false;  // the rest is wanted now
    std::atomic<bool> abandoned = false;  // the rest is not wanted at all
    std::optional<Document> document;  // none when it is damaged or gone
    bool damaged = false;
    SearchCache::Folded folded;  // every clip's search text, folded here too
    QSet<QUuid> headIds;
    std::thread thread;
};
