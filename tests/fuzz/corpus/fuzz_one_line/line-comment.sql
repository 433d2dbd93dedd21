select PIC, -- the key
 ID from PHOTOS
 where ID > 1