list(APPEND ZELMORA_SOURCES
    catalogue/topicrecord.h catalogue/topicrecord.cpp catalogue/recordarray.h
    catalogue/jsonsyntax.h catalogue/jsonsyntax.cpp
    catalogue/topicrecords.h catalogue/topicrecords.cpp
    catalogue/modeldata.h catalogue/modeldata.cpp
    catalogue/detailpage.h catalogue/detailpage.cpp
)
list(APPEND ZELMORA_QML
    catalogue/MainRecordList.qml
    catalogue/RecordList.qml
    catalogue/RecordRow.qml
    catalogue/HTMLDetailView.qml
)
