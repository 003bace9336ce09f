list(APPEND ZELMORA_SOURCES
    platform/console/console.h platform/console/console.cpp
    platform/bundle/bundle.h platform/bundle/bundle.cpp
    platform/application/application.h platform/application/application.cpp
    platform/application/quitsignals.h platform/application/quitsignals.cpp
    platform/tracking/tracking.h platform/tracking/tracking.cpp
    platform/tracking/promptaccessible.h platform/tracking/promptaccessible.cpp
    platform/adclient/adclient.h platform/adclient/adclient.cpp
    platform/toolkit/toolkit.h platform/toolkit/toolkit.cpp
)
list(APPEND ZELMORA_QML
    platform/toolkit/ScreenPage.qml
    platform/toolkit/NavigationView.qml
    platform/toolkit/NavigationLink.qml
    platform/toolkit/Sheet.qml
    platform/toolkit/ComponentHost.qml
    platform/toolkit/FocusRing.qml
    platform/tracking/TrackingPrompt.qml
    platform/adclient/TestBannerCreative.qml
    platform/adclient/TestInterstitialCreative.qml
)
list(APPEND ZELMORA_SINGLETON_QML
    platform/toolkit/Theme.qml
)
list(APPEND ZELMORA_SOURCES
    platform/toolkit/statebinding.h platform/toolkit/statebinding.cpp
    platform/toolkit/imageview.h platform/toolkit/imageview.cpp
    platform/picker/picker.h platform/picker/picker.cpp
    platform/picker/picturefolder.h platform/picker/picturefolder.cpp
    platform/album/album.h platform/album/album.cpp
)
list(APPEND ZELMORA_QML
    platform/picker/ImagePickerView.qml
    platform/picker/PicturePicker.qml
)

# The native web view: the web engine's own view on the desktop, the platform's own web
# view on phones. Either is the type NativeWebView.
if(ANDROID OR IOS)
    set(ZELMORA_WEBVIEW_KIND mobile)
else()
    set(ZELMORA_WEBVIEW_KIND desktop)
endif()
set_source_files_properties(platform/webview/${ZELMORA_WEBVIEW_KIND}/NativeWebView.qml
    PROPERTIES QT_RESOURCE_ALIAS platform/webview/NativeWebView.qml)
# qmllint stops at a type description shipped with the web engine's module (a version
# mismatch in QtWebChannel's), so the desktop web view is left out of it.
set_source_files_properties(platform/webview/desktop/NativeWebView.qml PROPERTIES QT_QML_SKIP_QMLLINT TRUE)
list(APPEND ZELMORA_SOURCES
    platform/webview/webview.h platform/webview/webview.cpp
)
if(ZELMORA_WEBVIEW_KIND STREQUAL "desktop")
    list(APPEND ZELMORA_SOURCES platform/webview/sandbox.h platform/webview/sandbox.cpp)
endif()
list(APPEND ZELMORA_QML
    platform/webview/${ZELMORA_WEBVIEW_KIND}/NativeWebView.qml
)
