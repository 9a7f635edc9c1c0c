/*
 * Answers the application's payment calls on a method channel and passes deep links to it on an
 * event channel. Completion calls merge their string arguments into one map, and getData replies
 * with all of that map. The deep-link sink is held per process rather than per object, which lets
 * the static SendDeepLinkEvent reach the listener without a plug-in instance.
 */
#include "payment_plugin.h"

#include "deployment_config.h"

#include <iostream>

namespace {

// The one listener of the deep-link stream in this process.
std::unique_ptr<engine::EventSink> &LinkEventSink()
{
    static std::unique_ptr<engine::EventSink> link_event_sink_;
    return link_event_sink_;
}

} // namespace

PaymentPlugin::PaymentPlugin(engine::BinaryMessenger *messenger)
{
    const std::string channel_name = deployment::kAppId;
    method_channel_ = std::make_unique<engine::MethodChannel>(messenger, channel_name);
    method_channel_->setMethodCallHandler(
        [this](const engine::MethodCall &call, std::unique_ptr<engine::MethodResult> result) {
            HandlePaymentCall(call, std::move(result));
        });
    // The event channel's name is the method channel's plus "/events"; the application has to use
    // the same two names.
    event_channel_ = std::make_unique<engine::EventChannel>(messenger, channel_name + "/events");
    event_channel_->setStreamHandler(std::make_unique<EventStreamHandler>());
}

PaymentPlugin::~PaymentPlugin()
{
    // The channel's handler captures this object: remove it first.
    method_channel_->setMethodCallHandler({});
}

void PaymentPlugin::HandlePaymentCall(const engine::MethodCall &call, std::unique_ptr<engine::MethodResult> result)
{
    if (call.method == "getData") {
        // An empty map is only logged; the caller still gets a successful reply holding an empty
        // map.
        if (shared_data_.empty())
            std::cout << "shared_data_ is empty!" << std::endl;
        engine::ValueMap reply;
        for (const auto &[key, value] : shared_data_)
            reply.emplace(engine::Value(key), engine::Value(value));
        result->success(engine::Value(std::move(reply)));
    } else if (call.method == "onPaymentCompleted") {
        StorePaymentResult(call, true);
        result->success();
    } else if (call.method == "onPaymentNotCompleted") {
        StorePaymentResult(call, false);
        result->success();
    } else {
        result->notImplemented();
    }
}

// Merges into what earlier calls left: a key that is not sent again keeps its old value. Arguments
// that are not a map change nothing but the confirmation flag.
void PaymentPlugin::StorePaymentResult(const engine::MethodCall &call, bool confirmed)
{
    if (const auto *pairs = call.arguments.get<engine::ValueMap>()) {
        for (const auto &[key, value] : *pairs) {
            const auto *text_key = key.get<std::string>();
            const auto *text_value = value.get<std::string>();
            // A pair is stored only if both sides are strings, so a number as value is skipped,
            // not converted.
            if (text_key && text_value)
                shared_data_[*text_key] = *text_value;
        }
    }
    // Written after the merge, so a "paymentConfirmed" among the arguments cannot override the
    // outcome given by the method called.
    shared_data_["paymentConfirmed"] = confirmed ? "true" : "false";
}

void PaymentPlugin::SendDeepLinkEvent(const std::string &text)
{
    if (auto &sink = LinkEventSink())
        sink->success(engine::Value(text));
}

PaymentPlugin::EventStreamHandler::~EventStreamHandler() = default;

std::optional<engine::MethodReply> PaymentPlugin::EventStreamHandler::StartListening(
    const engine::Value &, std::unique_ptr<engine::EventSink> sink)
{
    // A new listener replaces the former one, whose sink is destroyed here; links then go to the
    // new one alone.
    LinkEventSink() = std::move(sink);
    return std::nullopt;
}

std::optional<engine::MethodReply> PaymentPlugin::EventStreamHandler::StopListening(const engine::Value &)
{
    // With the sink gone, SendDeepLinkEvent finds null and drops its text until somebody listens
    // again.
    LinkEventSink().reset();
    return std::nullopt;
}

std::optional<engine::MethodReply> PaymentPlugin::EventStreamHandler::onListen(
    const engine::Value &arguments, std::unique_ptr<engine::EventSink> sink)
{
    // Goes through the virtual StartListening, so a derived handler can change the behaviour there
    // and leave this override alone.
    return StartListening(arguments, std::move(sink));
}

std::optional<engine::MethodReply> PaymentPlugin::EventStreamHandler::onCancel(const engine::Value &arguments)
{
    return StopListening(arguments);
}
