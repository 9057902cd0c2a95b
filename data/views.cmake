# Data controls, their navigation bars, bound views, the data grid and the lookup combo.
target_sources(velk_data PRIVATE
    DataControl.h DataControl.cpp
    NavigationButton.h NavigationButton.cpp
    FieldText.h FieldText.cpp
    GridColumn.h
    RecordSetModel.h RecordSetModel.cpp
    RecordSelector.h RecordSelector.cpp
    GridView.h GridView.cpp
    DataGrid.h DataGrid.cpp
    LookupCombo.h LookupCombo.cpp
    BoundViews.h BoundViews.cpp
    DataControls.h DataControls.cpp)

velk_add_test(tst_datacontrol SOURCES tests/tst_datacontrol.cpp tests/MemoryTables.h LIBS velk_data)
velk_add_test(tst_datagrid SOURCES tests/tst_datagrid.cpp tests/MemoryTables.h LIBS velk_data)
velk_add_test(tst_boundviews SOURCES tests/tst_boundviews.cpp tests/MemoryTables.h LIBS velk_data)
