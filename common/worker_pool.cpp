/*
 * Out-of-line members of JobContext, plus StartThread, the pool's default thread starter.
 */
#include "common/worker_pool.h"

namespace tarvos {

JobContext::JobContext(std::stop_token stop, std::function<void()> partDone)
    : m_stop(std::move(stop))
    , m_partDone(std::move(partDone))
{
}

void JobContext::partDone() const
{
    // runHere may hand over an empty whileWaiting; partDone then does nothing.
    if (m_partDone)
        m_partDone();
}

std::jthread StartThread(std::function<void(std::stop_token)> body)
{
    return std::jthread(std::move(body));
}

} // namespace tarvos
