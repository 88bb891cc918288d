#pragma once
// Group commit: every piece of store work runs on one writer thread, inside a savepoint of a
// transaction that it shares with whatever other work was waiting. The transaction commits
// (with WAL and synchronous=FULL, one fsync for the whole group) before any of its callers is
// answered, so an acknowledged write is durable, while many concurrent calls cost one commit.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "Database.h"

namespace backend {

class WriteQueue {
 public:
  // work runs in its own savepoint and answers whether its writes stay (false: undone).
  using Work = std::function<bool()>;

  explicit WriteQueue(Database& db, size_t maxGroup = 256);
  ~WriteQueue();  // finishes the queued work, then stops the writer
  WriteQueue(const WriteQueue&) = delete;
  WriteQueue& operator=(const WriteQueue&) = delete;

  // Runs work on the writer thread and waits until its group has committed. Returns false when
  // the group could not be committed: whatever the work wrote is then lost.
  bool Run(const Work& work);

 private:
  struct Job {
    const Work* work;
    bool done = false;
    bool committed = false;
  };
  void Writer();
  void RunGroup(std::deque<Job*>& group);

  Database& m_Db;
  const size_t m_MaxGroup;
  std::mutex m_Mutex;
  std::condition_variable m_Wake;  // the writer: work arrived, or stop
  std::condition_variable m_Done;  // the callers: a group finished
  std::deque<Job*> m_Queue;
  bool m_Stop = false;
  std::thread m_Thread;
};

}  // namespace backend
