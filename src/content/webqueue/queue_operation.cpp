#include "content/webqueue/queue_operation.h"

#include <utility>

#include "content/resources/metric_hooks.h"

namespace Vantory {

WebRequestQueueOperation::WebRequestQueueOperation(WebRequestPtr request, LocationPtr location)
    : _request(std::move(request)), _location(std::move(location)) {
  WebRequestQueueOperationMetricHooks::StartMetricQueued(*this);
}

ResourcePriority WebRequestQueueOperation::Priority() const {
  return _location ? _location->Priority() : ResourcePriority::Low;
}

void WebRequestQueueOperation::Complete(WebRequestPtr result) {
  // Sent or given up, it waits no more, and so no longer moves with its location's priority.
  _priorityChanges.Unsubscribe();
  _result = std::move(result);
  _isDone = true;
  _onComplete.Raise(_result);
  WebRequestQueueOperationMetricHooks::EndMetricQueued(*this);
}

void WebRequestQueueOperationMetricHooks::StartMetricQueued(
    const WebRequestQueueOperation& operation) {
  if (operation.Location()) MetricHooks::Start(EventName(*operation.Location()));
}

void WebRequestQueueOperationMetricHooks::EndMetricQueued(
    const WebRequestQueueOperation& operation) {
  if (operation.Location()) MetricHooks::End(EventName(*operation.Location()));
}

std::string WebRequestQueueOperationMetricHooks::EventName(const ResourceLocation& location) {
  return std::string(TypeName) + ":LocalLoad:" + location.PrimaryKey();
}

std::shared_ptr<OmbraWebRequestAsyncOperationWrapper> OmbraWebRequestAsyncOperationWrapper::Wrap(
    WebRequestPtr operation, ResourcePriority priority) {
  const std::shared_ptr<OmbraWebRequestAsyncOperationWrapper> wrapper(
      new OmbraWebRequestAsyncOperationWrapper(std::move(operation), priority));
  if (!wrapper->_operation->IsDone()) {
    wrapper->_completion =
        wrapper->_operation->Completed().Subscribe([wrapper] { wrapper->OnWebRequestCompletd(); });
  }
  return wrapper;
}

Base::Subscription OmbraWebRequestAsyncOperationWrapper::OnComplete(Callback callback) {
  if (!_operation->IsDone()) return _onComplete.Subscribe(std::move(callback));
  callback(*this);
  return {};
}

void OmbraWebRequestAsyncOperationWrapper::OnWebRequestCompletd() {
  _completion.Unsubscribe();
  std::exchange(_onComplete, {}).Raise(*this);
}

}  // namespace Vantory
