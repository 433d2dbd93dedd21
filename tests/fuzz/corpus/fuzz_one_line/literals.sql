select q'{it's -- }' , 'a''b' "q--" /* -- */ from t -- end */ x
