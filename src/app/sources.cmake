list(APPEND ZELMORA_SOURCES
    app/globalvariables.h app/globalvariables.cpp
    app/zelmoraapp.h app/zelmoraapp.cpp
    app/circlelogopainter.h app/circlelogopainter.cpp
    app/packagecheck.h app/packagecheck.cpp
)
list(APPEND ZELMORA_QML
    app/ContentView.qml
    app/CircleLogo.qml
    app/MenuButtonLabel.qml
)
