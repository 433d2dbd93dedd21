select gggggggggggggq't q'{it's -- }' , 'a''x
