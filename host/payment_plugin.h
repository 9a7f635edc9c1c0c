// The host's native channel object: the payment method channel and the
// deep-link event channel, both named after the application id.
#pragma once

#include "engine/channels.h"

#include <map>
#include <memory>
#include <string>

class PaymentPlugin
{
public:
    explicit PaymentPlugin(engine::BinaryMessenger *messenger);
    ~PaymentPlugin();
    PaymentPlugin(const PaymentPlugin &) = delete;
    PaymentPlugin &operator=(const PaymentPlugin &) = delete;

    // Sends one deep-link text to the application's listener; dropped when
    // nobody listens (nothing is kept for a later listener).
    static void SendDeepLinkEvent(const std::string &text);

    class EventStreamHandler : public engine::StreamHandler
    {
    public:
        ~EventStreamHandler() override;
        virtual std::optional<engine::MethodReply> StartListening(const engine::Value &arguments,
                                                                  std::unique_ptr<engine::EventSink> sink);
        virtual std::optional<engine::MethodReply> StopListening(const engine::Value &arguments);

        std::optional<engine::MethodReply> onListen(const engine::Value &arguments,
                                                    std::unique_ptr<engine::EventSink> sink) override;
        std::optional<engine::MethodReply> onCancel(const engine::Value &arguments) override;
    };

private:
    void HandlePaymentCall(const engine::MethodCall &call, std::unique_ptr<engine::MethodResult> result);
    void StorePaymentResult(const engine::MethodCall &call, bool confirmed);

    std::unique_ptr<engine::MethodChannel> method_channel_;
    std::unique_ptr<engine::EventChannel> event_channel_;
    std::map<std::string, std::string> shared_data_;
};
