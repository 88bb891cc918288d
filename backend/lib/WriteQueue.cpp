/*
 * Hands callers' work to one writer thread that runs it in groups, one transaction per group. Run
 * queues a pointer to a job on its own stack and sleeps until the writer marks it done, which
 * keeps the pointer valid throughout.
 */
#include "WriteQueue.h"

namespace backend {

// The thread starts here, after the members it uses, because m_Thread is declared last.
WriteQueue::WriteQueue(Database& db, size_t maxGroup)
    : m_Db(db), m_MaxGroup(maxGroup), m_Thread([this] { Writer(); }) {}

WriteQueue::~WriteQueue() {
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Stop = true;
  }
  m_Wake.notify_one();
  m_Thread.join();
}

bool WriteQueue::Run(const Work& work) {
  Job job{&work};
  std::unique_lock<std::mutex> lock(m_Mutex);
  m_Queue.push_back(&job);
  m_Wake.notify_one();
  m_Done.wait(lock, [&] { return job.done; });
  return job.committed;
}

void WriteQueue::Writer() {
  std::unique_lock<std::mutex> lock(m_Mutex);
  while (true) {
    m_Wake.wait(lock, [&] { return m_Stop || !m_Queue.empty(); });
    if (m_Queue.empty()) return;  // stopping, with nothing left
    std::deque<Job*> group;
    while (!m_Queue.empty() && group.size() < m_MaxGroup) {
      group.push_back(m_Queue.front());
      m_Queue.pop_front();
    }
    // Unlocked during the database work so that callers can queue the next group meanwhile.
    lock.unlock();
    RunGroup(group);
    lock.lock();
    for (Job* job : group) job->done = true;
    m_Done.notify_all();
  }
}

void WriteQueue::RunGroup(std::deque<Job*>& group) {
  bool committed = false;
  try {
    m_Db.Exec("BEGIN IMMEDIATE");
    for (Job* job : group) {
      m_Db.Exec("SAVEPOINT call");
      bool keep = false;
      try {
        keep = (*job->work)();
      } catch (...) {
        // The work reports its own failures; whatever it wrote is undone.
      }
      // ROLLBACK TO undoes the writes but leaves the savepoint open, so RELEASE follows in both
      // cases.
      if (!keep) m_Db.Exec("ROLLBACK TO call");
      m_Db.Exec("RELEASE call");
    }
    m_Db.Exec("COMMIT");
    committed = true;
  } catch (const DatabaseError&) {
    try {
      m_Db.Exec("ROLLBACK");
    } catch (const DatabaseError&) {
      // A failed COMMIT may already have ended the transaction.
    }
  }
  // Reports the group's commit, so work that returned false still gets true here.
  for (Job* job : group) job->committed = committed;
}

}  // namespace backend
