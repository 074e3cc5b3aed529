#ifndef VANTRO_THREADING_FUNCTIONTASK_H
#define VANTRO_THREADING_FUNCTIONTASK_H

#include <boost/function.hpp>
#include <string>

#include "vantro/threading/Task.h"

/*!
 @class FunctionTask
 A task that runs a function object under a name.
*/
class FunctionTask final : public vantro::threading::Task {
public:
    typedef boost::function<void()> Call;

    FunctionTask(const std::string& name, const Call& function);

    /*! Calls the function. */
    void run() override;
    const char* name() const override;

private:
    Call function;
    std::string taskName;
};

namespace vantro {
namespace threading {

/*! A new FunctionTask running function under name, owned as a Task. */
SPTask createFunctionTask(const std::string& name, const FunctionTask::Call& function);

} // namespace threading
} // namespace vantro

#endif
