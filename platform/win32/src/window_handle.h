// What a window handle points to.
#pragma once

#include <windows.h>

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <memory>
#include <set>
#include <string>

struct HWND__
{
    WNDPROC procedure = nullptr; // null for a content window made from a Qt window
    std::wstring title;
    DWORD style = 0;
    RECT rect{0, 0, 0, 0};       // physical pixels; relative to the parent for content windows
    HWND parent = nullptr;
    std::set<HWND> children;
    LONG_PTR userData = 0;
    bool visible = false;
    bool destroying = false;
    bool syncing = false;        // set while the layer itself moves the Qt window
    QPointer<QWindow> qwindow;
    std::unique_ptr<QObject> filter;
};
